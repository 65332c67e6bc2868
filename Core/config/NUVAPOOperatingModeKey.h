// The identity of an operating mode: the pair of texts (operating mode, speaker type).
#pragma once

#include <string>

#include "settings/NUVKTLValueList.h"

struct NUVAPOOperatingModeKey {
  static constexpr char kUndefinedMode[] = "VANT3-Undefined";
  static constexpr char kDisabledSpeaker[] = "VANT3-Disabled";

  bool IsValid() const { return !mode.IsValue(kUndefinedMode) && !speaker.IsValue(kDisabledSpeaker); }

  // Leaves the list with these two values alone.
  void WriteTo(NUVKTLValueList& list) const;
  // A value that the list lacks gets its default text. Tells whether the key is now valid.
  bool ReadFrom(const NUVKTLValueList& list);

  // The mode's name toward clients, and the name of the registry value that holds its controls.
  std::wstring ToKeyText() const;

  bool operator==(const NUVAPOOperatingModeKey&) const = default;

  NUVKTLValue mode{"VANT3-Operating Mode", kUndefinedMode};
  NUVKTLValue speaker{"VANT3-Speaker Type", kDisabledSpeaker};
};
