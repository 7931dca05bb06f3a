/*
 * Reads and writes the company name, data folder and port name under the data section of the
 * settings store; loading also derives the svdata folder beneath the data folder.
 */
#include "settings.h"

#include "link/ComHandler.h"
#include "safepath.h"
#include "settingsstore.h"

#include <QDir>
#include <QFileInfo>

namespace workspace {

namespace {
const QString kData = QString::fromLatin1(settings::kDataSection);
}  // namespace

QString zLoadSettings(ComHandler::Link &link, const QString &argument)
{
    using namespace ComHandler;
    const QString defaultPath = argument.isEmpty() ? QDir::currentPath() : argument;
    gCompany = settings::read(kData, QStringLiteral("Utility"), kDefaultCompany);
    gDataPath = settings::dataFolder(defaultPath);
    link.portName = settings::read(kData, QStringLiteral("Port"), QStringLiteral("Com1"));
    gSvDataPath = gDataPath + QStringLiteral("svdata/");
    QString problem;
    // Only a missing folder is made; its failure reason lands in problem, returned to the caller,
    // while the values already read stay set.
    if (!QFileInfo(gSvDataPath).isDir()) fMakePath(gSvDataPath, &problem);
    return problem;
}

void zSaveSettings(const ComHandler::Link &link)
{
    using namespace ComHandler;
    settings::write(kData, QStringLiteral("Utility"), gCompany);
    settings::write(kData, QStringLiteral("Path"), gDataPath);
    settings::write(kData, QStringLiteral("Port"), link.portName);
}

}  // namespace workspace
