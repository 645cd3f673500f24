#pragma once
// The prediction settlement's classes in the class registry.
void appPointsSettlementRegisterClasses();
