// Runs registry scripts, which describe keys below HKEY_CLASSES_ROOT once for both registration and removal:
//
//   HKCR {
//     NoRemove CLSID {
//       ForceRemove {00000000-0000-0000-0000-000000000000} = s 'Default value' {
//         InprocServer32 = s '%MODULE%' {
//           val ThreadingModel = s 'Both'
//         }
//       }
//     }
//   }
//
// Removal spares a NoRemove key and deletes any other with all that it holds. Registration deletes a ForceRemove key
// before it writes it. Blanks separate the words; within quotes, '' is a quote and %% a percent sign.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

enum class RegistryScope { kMachine, kUser };
enum class ScriptAction { kRegister, kUnregister };

class Registrar {
 public:
  struct Replacement {
    std::wstring name;
    std::wstring text;
  };

  explicit Registrar(RegistryScope scope) noexcept : m_scope(scope) {}

  // Gives a text to %name%, in any letter case. It is put in after the script has been split into words and is not
  // looked at again, so it may hold any character.
  void AddReplacement(std::wstring name, std::wstring text);

  // A malformed script gives the result of ERROR_INVALID_DATA and changes nothing. A registry failure ends the run,
  // and what was written stays. Removing what is not there succeeds.
  HRESULT Run(std::string_view script, ScriptAction action) const noexcept;
  // The same for a resource of the type "REGISTRY".
  HRESULT RunResource(HMODULE module, WORD id, ScriptAction action) const noexcept;

 private:
  RegistryScope m_scope;
  std::vector<Replacement> m_replacements;
};
