-- MyJourneyDB.sqlite: the journey list as last synchronised. Ships empty.
BEGIN TRANSACTION;

CREATE TABLE ZEL_MYJOURNEY (
    activityId      INTEGER PRIMARY KEY,
    isFuture        INTEGER,
    isVisible       INTEGER,
    flightNo        TEXT,
    deptCityCode    TEXT,
    destCityCode    TEXT,
    deptTerminal    TEXT,
    destTerminal    TEXT,
    deptCityName    TEXT,
    destCityName    TEXT,
    std             TEXT,
    sta             TEXT,
    deptFlightDate  TEXT,
    coupon          TEXT,
    tktNo           TEXT,
    tktStatus       TEXT,
    tktStatusDesc   TEXT,
    templateService TEXT,
    calendarEvent   INTEGER,
    airlineCode     TEXT,
    flyKilo         TEXT
);
CREATE INDEX ZEL_MYJOURNEY_DATE ON ZEL_MYJOURNEY (deptFlightDate);

COMMIT;
