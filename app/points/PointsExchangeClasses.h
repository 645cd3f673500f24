#pragma once
// Registers the exchange centre's classes (the gifts, orders, auctions,
// invitations and share-reward screens of the points).
void appPointsExchangeRegisterClasses();
