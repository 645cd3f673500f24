/*
 * Asks each of eleven classes for its class object and drops the result, since the calls matter
 * only for the registration they cause.
 */
#include "app/storage/StorageClasses.h"

#include "app/storage/AirLine.h"
#include "app/storage/BankCity.h"
#include "app/storage/BankProv.h"
#include "app/storage/BankProvCity.h"
#include "app/storage/City.h"
#include "app/storage/CitySelectDataSource.h"
#include "app/storage/FlightMessage.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/SubFlightStatus.h"
#include "app/storage/UserOperationRecorder.h"
#include "app/storage/ZelCache.h"

// The list is kept by hand: a further class that must be found by name needs its own call here.
void appStorageRegisterClasses() {
    City::classObject();
    CitySelectDataSource::classObject();
    AirLine::classObject();
    SubFlightStatus::classObject();
    BankProv::classObject();
    BankCity::classObject();
    BankProvCity::classObject();
    FlightMessage::classObject();
    ZelCache::classObject();
    LocalDataManager::classObject();
    UserOperationRecorder::classObject();
}
