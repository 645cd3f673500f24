#pragma once

void appSubscriptionRegisterClasses();
