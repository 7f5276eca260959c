#pragma once
// Secrets the program must read back are sealed with a secret box under a key
// file kept in the data folder (mode 0600) and stored as "enc1:" + base64.
// Passwords that are only checked are Argon2id hashes.
#include <QString>
#include <optional>

namespace morvian {

class Secrets {
public:
    // The key file; created on first use. Tests may point it elsewhere.
    static void setKeyFile(const QString& path);
    static QString keyFile();

    static bool isSealed(const QString& stored);
    // Returns "enc1:..." for a non-empty text, empty for empty. When the key
    // file is damaged or cannot be made, the reason is shown to the user and
    // the current action is abandoned (AbortFlowException): a caller never
    // gets an empty text to store in place of the secret.
    static QString seal(const QString& plain);
    // The same without a message: std::nullopt and the reason.
    static std::optional<QString> trySeal(const QString& plain, QString* why = nullptr);
    // Sealed values are opened; an unsealed value is returned as it is.
    // std::nullopt when a sealed value cannot be opened (wrong key, damage).
    static std::optional<QString> unseal(const QString& stored);

    static QString hashPassword(const QString& password);
    static bool isPasswordHash(const QString& stored);
    static bool verifyPassword(const QString& stored, const QString& password);
};

// Replaces the values of secret keys in a key=value text ("password=...",
// "pwd=...", "Pswd Encrypted=...") by asterisks, for traces and logs; a
// quoted value is masked up to its closing quote.
QString maskSecrets(const QString& text);

} // namespace morvian
