#pragma once
#include "catalogue/device_layouts.h"

// How both programs name a device to its users: the device, its loader in a
// sentence, the loader's rule the layout follows (the window shows it under
// the choice of device), and, for the list of devices, the form a game is
// written in and what the loader cannot take, and where it reads a System
// Card an export cannot place (docs/devices.md says where in each loader's
// code).
struct DeviceWords {
    const char* device;
    const char* loader;
    const char* rule;
    const char* form;
    const char* cannotTake;
    // Where a device that reads its System Card from no folder an export
    // writes into reads it, and what to do; empty for the others.
    const char* cardElsewhere;
};

const DeviceWords& deviceWords(const DeviceLayout& layout);
