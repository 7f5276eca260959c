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
    // Never makes a key: a key file that is missing while sealed values
    // exist is not replaced (the values would be lost for good).
    static std::optional<QString> unseal(const QString& stored);
    // The same with the reason when it cannot: the key file missing or
    // damaged (named), or the value not opened by the key.
    static std::optional<QString> tryUnseal(const QString& stored, QString* why);

    static QString hashPassword(const QString& password);
    static bool isPasswordHash(const QString& stored);
    static bool verifyPassword(const QString& stored, const QString& password);
};

// Replaces the values of secret keys in a key=value text ("password=...",
// "pwd=...", "Pswd Encrypted=...") by asterisks, for traces and logs; a
// quoted value is masked up to its closing quote.
QString maskSecrets(const QString& text);

} // namespace morvian
