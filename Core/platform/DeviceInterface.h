// Finds and opens a driver by the class of its device interface.
#pragma once

#include "platform/Handles.h"

// The first present interface of the class that opens for reading and writing; empty when none does.
UniqueHandle OpenDeviceInterface(const GUID& interfaceClass);
