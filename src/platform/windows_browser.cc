#include <windows.h>
// after windows.h, which they need
#include <objbase.h>
#include <shellapi.h>

#include "platform/browser.h"
#include "platform/disk.h"

namespace tarsel::platform {

bool openInBrowser(const std::string& url, BrowserFailed) {
  const std::optional<std::wstring> wide = fromCodePage(url);
  if (!wide) return false;
  // The shell picks the program the user chose for web addresses; it returns once that started.
  // It may hand the address on through COM, which must be ready on the calling thread.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (SUCCEEDED(com)) ::CoUninitialize();
  return result > 32;  // a number above 32 is success, as the call defines it
}

}  // namespace tarsel::platform
