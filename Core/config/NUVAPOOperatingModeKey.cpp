#include "config/NUVAPOOperatingModeKey.h"

void NUVAPOOperatingModeKey::WriteTo(NUVKTLValueList& list) const { list = {mode, speaker}; }

bool NUVAPOOperatingModeKey::ReadFrom(const NUVKTLValueList& list) {
  const auto read = [&](NUVKTLValue& value, const char* defaultText) {
    const NUVKTLValue* found = list.FindConst(value.name);
    value.SetString(found ? found->GetString() : defaultText);
  };
  read(mode, kUndefinedMode);
  read(speaker, kDisabledSpeaker);
  return IsValid();
}

std::wstring NUVAPOOperatingModeKey::ToKeyText() const {
  return L"ApoOpMode:" + mode.GetWString() + L'/' + speaker.GetWString();
}
