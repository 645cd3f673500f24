-- ActivityDB.sqlite: the traveller's trips. Ships empty.
BEGIN TRANSACTION;

CREATE TABLE ZEL_ACTIVITY (
    ID         INTEGER,
    ActType    INTEGER,
    FlightDate TEXT,
    DepTime    TEXT,
    ArrTime    TEXT,
    StartTime  INTEGER,
    EndTime    INTEGER,
    CreateTime INTEGER,
    ModifyTime INTEGER,
    ContData   BLOB,
    UnifyUUID  TEXT,
    TktNum     TEXT,
    Status     TEXT,
    CouponID   INTEGER,
    InfoType   INTEGER,
    IDType     INTEGER,
    FlightNo   TEXT,
    StartPlace TEXT,
    EndPlace   TEXT,
    StatInfo   TEXT,
    Location   INTEGER,
    Airline    TEXT,
    -- Every insert writes it; the default is what trips stored before the
    -- flag existed get when the column is added: they count as exported.
    CalEvent   INTEGER DEFAULT 1
);
CREATE INDEX ZEL_ACTIVITY_ID ON ZEL_ACTIVITY (ID);
CREATE INDEX ZEL_ACTIVITY_TICKET ON ZEL_ACTIVITY (TktNum, CouponID);

COMMIT;
