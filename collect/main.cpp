// zozi-collect: the downloads of the data folder for scripts and databases,
// without a window. See packaging/man/zozi-collect.1.

#include "commands.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

class StandardOutput final : public collect::Output {
public:
    void result(const QString &line) override { std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout); }
    void message(const QString &line) override
    {
        std::fflush(stdout);
        std::fputs((QStringLiteral("zozi-collect: ") + collect::fOneLine(line) + QLatin1Char('\n')).toLocal8Bit().constData(),
                   stderr);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zozi-collect"));
    StandardOutput output;
    const auto invocation = collect::fParseArguments(QCoreApplication::arguments().mid(1));
    return static_cast<int>(collect::zRun(invocation, output, collect::kLockWait));
}
