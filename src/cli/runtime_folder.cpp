#include "runtime_folder.h"

#include <QFile>
#include <QtGlobal>

namespace pw::cli
{

PrivateRuntimeFolder::PrivateRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    auto folder = std::make_unique<QTemporaryDir>(); // created with mode 0700
    if (!folder->isValid())
        return; // Qt then falls back to its own default, with its warning
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    m_folder = std::move(folder);
}

PrivateRuntimeFolder::~PrivateRuntimeFolder()
{
    if (m_folder)
        qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace pw::cli
