#pragma once

#include <QTemporaryDir>
#include <memory>

namespace pw::cli
{

// Creating a QGuiApplication looks for "flatpak-info" in the runtime folder, and Qt warns on
// stderr when XDG_RUNTIME_DIR is unset (as under cron, ssh or a container). Where it is unset,
// this points it at a private folder (owner only, as Qt requires) that lives as long as this
// object; where it is set, nothing changes.
class PrivateRuntimeFolder
{
  public:
    PrivateRuntimeFolder();
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder &) = delete;
    PrivateRuntimeFolder &operator=(const PrivateRuntimeFolder &) = delete;

  private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

} // namespace pw::cli
