#pragma once
// Registers the community folder's classes, so that ns::Class::named finds
// them. Calling it again is harmless.

void appCommunityRegisterClasses();
