#pragma once
// The PostgreSQL server a desk works on, as Database.ini keeps it: the
// server ("host" or "host:port"), the login, its password (sealed), the
// installation database and the company schema.
#include <QString>

namespace morvian {

class ConnectionString;

struct ServerChoice {
    QString server;         // "host", "host:port" or a socket folder
    QString login;
    QString password;       // in clear here; sealed when written
    QString installation;   // the installation database ("morvian" when empty)
    QString company;        // the company schema
};

// A server as typed ("host", "host:port", "host,port" or a socket folder)
// set into a connection string as its host and port (no port when none).
void SetServerAddress(ConnectionString& cs, const QString& server);

// The server choice of a connection string (driver=QPSQL;host=;port=;...).
ServerChoice ServerChoiceOf(const ConnectionString& cs);

// Writes the choice into Database.ini of the module, the server switched
// on. The password is sealed first: when that fails nothing is written
// (false; the window seals it itself first to show why). `instanceWord` names the suite's own server, whose password
// stays under its older key.
bool WriteServerChoice(int moduleCode, const ServerChoice& choice, const QString& instanceWord);

} // namespace morvian
