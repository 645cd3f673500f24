#pragma once
// The watch app's interface description (scenes, row types, glance and
// notification scenes), registered with the watch before it starts.

void watchRegisterInterface();
