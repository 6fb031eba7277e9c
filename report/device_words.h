#pragma once
#include "catalogue/device_layouts.h"

// How both programs name a device to its users, and the rule of its loader
// that the layout follows.
struct DeviceWords {
    const char* device;
    const char* rule;
};

const DeviceWords& deviceWords(const DeviceLayout& layout);
