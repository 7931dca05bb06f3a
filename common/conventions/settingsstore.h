#pragma once

// The per-user settings both programs share: organisation "ZedadaviriDI",
// no application name, so on this platform the file ZedadaviriDI.conf in the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config). Group
// "Data" holds the program settings, group "Ports" the port table.

#include <QSettings>
#include <QString>
#include <memory>

namespace settings {

inline constexpr const char *kOrganisation = "ZedadaviriDI";
inline constexpr const char *kDataSection = "Data";
inline constexpr const char *kPortsSection = "Ports";

std::unique_ptr<QSettings> open();

// False when the store exists but cannot be read or parsed; a missing store
// is readable (every key gives its default).
bool readable();

// A missing key gives the reader's default.
QString read(const QString &section, const QString &key, const QString &defaultValue = {});
void write(const QString &section, const QString &key, const QString &value);

// The data folder of "Data" / "Path", ending in "/". A missing, empty or blank
// value gives `fallback`: an empty path would otherwise name the file
// system's root, where neither program was ever asked to write.
QString dataFolder(const QString &fallback);

}  // namespace settings
