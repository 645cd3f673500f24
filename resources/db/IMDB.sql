-- IMDB.sqlite: private-letter sessions and friends of each user. Ships empty.
BEGIN TRANSACTION;

CREATE TABLE ZEL_SESSIONLIST (
    LoginName    TEXT,
    FriendName   TEXT,
    ToNickName   TEXT,
    ChatDate     INTEGER,
    UnreadMsgNum INTEGER DEFAULT 0,
    ChatMsg      TEXT,
    MsgType      INTEGER,
    FriendID     INTEGER
);
CREATE INDEX ZEL_SESSIONLIST_PAIR ON ZEL_SESSIONLIST (LoginName, FriendName);

CREATE TABLE ZEL_FRIENDLIST (
    LoginName    TEXT,
    FriendName   TEXT,
    NickName     TEXT,
    Signature    TEXT,
    UpdateTime   INTEGER,
    Pinyin       TEXT,
    RelationType INTEGER,
    Remarks      TEXT,
    FriendID     INTEGER,
    Gender       INTEGER
);
CREATE INDEX ZEL_FRIENDLIST_PAIR ON ZEL_FRIENDLIST (LoginName, FriendName);

COMMIT;
