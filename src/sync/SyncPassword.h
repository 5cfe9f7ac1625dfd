// The sync password: from NUDGEON_SYNC_PASSWORD (scripts, servers without a keyring), else the
// desktop's secret store (through QtKeychain), else what was typed in this run. Never in the
// settings file.
#pragma once

#include <QString>

namespace nudgeon {

// The key a password is kept under: the user at the server.
QString PasswordKey(const QString& server, const QString& user);

QString ReadSyncPassword(const QString& key);
// Keeps the password in the secret store; where there is none, for this run only. Returns
// the secret store's complaint, or an empty text when it was kept there.
QString WriteSyncPassword(const QString& key, const QString& password);

} // namespace nudgeon
