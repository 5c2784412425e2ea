#pragma once
#include <cstdint>
#include <string>

namespace Plonq {

// A record laid out like the desktop file dialog's file-name structure, for
// calling the open-file and save-file dialogs of that platform. Nothing on
// our platform fills or passes it.
class SkelvarFileDlog {
 public:
  SkelvarFileDlog() = default;

  int32_t structSize = 0;
  void* dlgOwner = nullptr;
  void* instance = nullptr;
  std::string filter;
  std::string customFilter;
  int32_t maxCustFilter = 0;
  int32_t filterIndex = 0;
  std::string file;
  int32_t maxFile = 0;
  std::string fileTitle;
  int32_t maxFileTitle = 0;
  std::string initialDir;
  std::string title;
  int32_t flags = 0;
  int16_t fileOffset = 0;
  int16_t fileExtension = 0;
  std::string defExt;
  void* custData = nullptr;
  void* hook = nullptr;
  std::string templateName;
  void* reservedPtr = nullptr;
  int32_t reservedInt = 0;
  int32_t flagsEx = 0;
};

class OpenFileDlg : public SkelvarFileDlog {};
class SaveFileDlg : public SkelvarFileDlog {};

class OpenFileDialog {};
class SaveFileDialog {};

}  // namespace Plonq
