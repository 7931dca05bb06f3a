/*
 * Takes the data folder from --data, or else from the shared settings, refusing when those cannot
 * be read. It returns the svdata subfolder only if that exists as a directory.
 */
#include "datafolder.h"

#include "safepath.h"
#include "settingsstore.h"

#include <QDir>
#include <QFileInfo>

namespace collect {

std::optional<QString> fSvdataFolder(const std::optional<QString> &dataOption, QString &problem)
{
    QString data;
    if (dataOption) {
        data = conv::folderPath(*dataOption);
    } else if (!settings::readable()) {
        problem = QStringLiteral("the shared settings cannot be read; name the data folder with --data DIR");
        return std::nullopt;
    } else {
        data = settings::dataFolder(QDir::currentPath());
    }
    // Plain concatenation, so data is expected to end in a separator already.
    const QString svdata = data + QStringLiteral("svdata/");
    if (!QFileInfo(svdata).isDir()) {
        problem = QStringLiteral("no svdata folder in the data folder %1").arg(data);
        return std::nullopt;
    }
    return svdata;
}

}  // namespace collect
