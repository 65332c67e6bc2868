// Each setter fills one field of a parameter block from the control of a name, and logs it. Unless its comment says
// otherwise it raises an IntelException when the control is missing, and a setter that raises has stored nothing.
#pragma once

#include <cstdint>
#include <string>

#include "intel/controls/ControlValueMap.h"
#include "intel/controls/Conversions.h"
#include "intel/controls/IntelException.h"
#include "intel/controls/MappingTables.h"

namespace ZELAPOIntelDSP_Utils {

// Numbers (FieldSetters.cpp)

void SetIntegerValue(const char* name, const ControlValueMap& map, int32_t& field);
// Raises for anything but 0, 1, "Disabled" and "Enabled".
void SetBoolField(const char* name, const ControlValueMap& map, int32_t& field);
void SetPercentValue(const char* name, const ControlValueMap& map, int16_t& field, int32_t intBits);
void SetFloatValue(const char* name, const ControlValueMap& map, float& field, float divisor);
// The value times `factor`, truncated and saturated. False when the control is missing.
bool SetGainValue_Float(const char* name, const ControlValueMap& map, int16_t& field, float factor);

// Gains (FieldSetters.cpp). A control called name + " Float" holds the amplitude factor itself, and wins.

void SetDbValue(const char* name, const ControlValueMap& map, int16_t& field, int32_t stepsPerDb, int32_t intBits);
void SetDbValue32(const char* name, const ControlValueMap& map, int32_t& field, int32_t stepsPerDb, int32_t intBits);
// A negative value is in decibel steps, any other in percent.
void SetLwisHDLevelIntensity(const char* name, const ControlValueMap& map, int32_t& field, int32_t stepsPerDb,
                             int32_t intBits);
// Q29, truncated. A factor that does not fit gives the most negative word, which the block's range check rejects.
void SetVoxlucentProcessGain(const char* name, const ControlValueMap& map, int32_t& field, int32_t stepsPerDb);

// Options (OptionSetters.cpp). The comments tell what becomes of a value that the option's table lacks.

// Raises.
void SetEnumValue(const char* name, const ControlValueMap& map, int32_t& field, const TextTable& table);
// It is taken as the number.
void SetNUV3DMode(const char* name, const ControlValueMap& map, int32_t& field);
void SetLVHDMode(const char* name, const ControlValueMap& map, int32_t& field);
// 0 is cinema, anything else music.
void SetWRHPDecoderMode(const char* name, const ControlValueMap& map, int32_t& field);
// It is custom.
void SetQSHDSpaceHPF(const char* name, const ControlValueMap& map, int32_t& field);
// Up to three characters are the number; a longer text leaves the field as it is.
void SetMainTechStr_AT3D(const char* name, const ControlValueMap& map, int32_t& field);
// It leaves the field as it is.
void SetFilterTypeStr_AT3D(const char* name, const ControlValueMap& map, int32_t& field);
// Up to three characters are a frequency in hertz. What is no built-in size is custom.
void SetLVSizeStr(const char* name, const ControlValueMap& map, int32_t& field);
// Reads a frequency in hertz, and raises unless it is a built-in size. Returns what it stores.
int32_t GetLVSpeakerSizeFromHz(const char* name, const ControlValueMap& map, int32_t& field);
// Up to three characters are the position of a mode, and raise a std::exception if they are not; a longer text leaves
// the field as it is.
void SetQSHDInputModeControl(const char* name, const ControlValueMap& map, int32_t& field);
// It leaves the field as it is.
void SetQSHDInputMode(const std::string& mode, int32_t& field);

}  // namespace ZELAPOIntelDSP_Utils
