#pragma once

// Registers the ticket monitor and verification classes with the class registry.
void appTicketMonitorRegisterClasses();
