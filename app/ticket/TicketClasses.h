#pragma once

// Registers the fare search classes with the class registry.
void appTicketRegisterClasses();
