-- CacheDB.sqlite: configuration pairs, the logged-in user's row and push
-- messages. Ships empty; the launch check installs it once and never replaces it.
BEGIN TRANSACTION;

CREATE TABLE ZEL_CONFIG (
    Key   TEXT PRIMARY KEY,
    Value TEXT
);

CREATE TABLE ZEL_USERINFO (
    USERNAME  TEXT PRIMARY KEY,
    LOGINTIME INTEGER,
    CONT_DATA BLOB,
    SID       TEXT,
    ISACTIVE  INTEGER DEFAULT 0,
    UID       TEXT
);

CREATE TABLE ZEL_MESSAGE (
    ID          INTEGER PRIMARY KEY,
    CreateTime  TEXT,
    IsRead      INTEGER DEFAULT 0,
    Message     TEXT,
    RemoteMsgID INTEGER,
    Type        INTEGER,
    Title       TEXT,
    Summary     TEXT,
    Property    TEXT,
    Activity    INTEGER
);
CREATE INDEX ZEL_MESSAGE_READ ON ZEL_MESSAGE (IsRead, CreateTime);

COMMIT;
