#pragma once
// Registers the flight-review classes of the community folder.

void appCommunityRegisterReviewClasses();
