// zozi-collect: the downloads of the data folder for scripts and databases,
// without a window. See packaging/man/zozi-collect.1.

#include "commands.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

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
    void progress(const QString &line) override
    {
        if (!m_terminal) return;
        // Back to the line's start and cleared, so each step writes over the last.
        std::fputs((QStringLiteral("\r\x1b[K") + line).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }

private:
    const bool m_terminal = isatty(STDERR_FILENO) == 1;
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
