#pragma once
// "Şirket Tanımları": the companies of the setup database (SIRKETLER), each
// with the connection string of its database. The string is kept with its
// password sealed and is changed through the connection dialog
// ("Bağlantı Sözdizesi Tanımla").
#include "framework/TFStdDev.h"

namespace morvian {

class TFSIRKETLER : public TFStdDev {
    Q_OBJECT
public:
    explicit TFSIRKETLER(QWidget* parent = nullptr);

    // "Bağlantı Sözdizesi Tanımla".
    void DefineConnection();

protected:
    void BeforeListPost(TDDSet& ds) override;
};

} // namespace morvian
