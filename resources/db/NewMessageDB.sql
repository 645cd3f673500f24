-- NewMessageDB.sqlite: message-centre summaries, followed flights, and the
-- status messages of flights and trips. Ships empty.
BEGIN TRANSACTION;

CREATE TABLE ZEL_MSGSUMMARY (
    SummaryId  INTEGER,
    Ispublic   INTEGER,
    MsgId      INTEGER,
    MsgType    INTEGER,
    SubType    TEXT,
    MsgTitle   TEXT,
    MsgContent TEXT,
    MsgTime    TEXT,
    FlightNo   TEXT,
    FlightDate TEXT,
    StartCode  TEXT,
    EndCode    TEXT,
    Airline    TEXT,
    TicketNo   TEXT,
    Coupon     INTEGER,
    Tid        INTEGER,
    IsRead     INTEGER DEFAULT 0,
    JumpType   INTEGER,
    JumpValue  TEXT,
    MsgStamp   INTEGER
);
CREATE INDEX ZEL_MSGSUMMARY_ENTRY ON ZEL_MSGSUMMARY (SummaryId, Ispublic);

CREATE TABLE ZEL_SUBFLIGHTSTATUS (
    SUBID        INTEGER,
    AIRLINE      TEXT,
    FLIGHTNO     TEXT,
    FLIGHTDATE   TEXT,
    DEPTIME      TEXT,
    ARRTIME      TEXT,
    DEPCITY      TEXT,
    ARRCITY      TEXT,
    DEPTERM      TEXT,
    ARRTERM      TEXT,
    MOBILE       TEXT,
    NAME         TEXT,
    SUBTYPE      TEXT,
    ENTRANCE     TEXT,
    RECVROLE     TEXT,
    CREATETIME   TEXT,
    FLIGHTSTATUS TEXT
);
CREATE INDEX ZEL_SUBFLIGHTSTATUS_FLIGHT ON ZEL_SUBFLIGHTSTATUS (FLIGHTNO, FLIGHTDATE, DEPCITY, ARRCITY);

CREATE TABLE FlightMessage (
    MessageId      INTEGER PRIMARY KEY,
    Title          TEXT,
    MessageContent TEXT,
    CreateTime     INTEGER,
    MessageType    INTEGER,
    Summary        TEXT,
    State          INTEGER DEFAULT 0,
    FlightNo       TEXT,
    FlightDate     TEXT,
    Dep            TEXT,
    Arr            TEXT,
    SubType        INTEGER,
    FinalStateFlag INTEGER
);
CREATE INDEX FlightMessage_FLIGHT ON FlightMessage (FlightNo, FlightDate, Dep, Arr);

CREATE TABLE TripMessage (
    MessageId      INTEGER PRIMARY KEY,
    Tid            INTEGER,
    Title          TEXT,
    MessageContent TEXT,
    CreateTime     INTEGER,
    MessageType    INTEGER,
    Summary        TEXT,
    SubType        INTEGER,
    FinalStateFlag INTEGER,
    State          INTEGER DEFAULT 0
);
CREATE INDEX TripMessage_TRIP ON TripMessage (Tid);

COMMIT;
