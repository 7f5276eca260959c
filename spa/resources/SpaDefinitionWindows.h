#pragma once
// The plain definition windows of the spa: outlets, rooms, staff, service
// groups, sales representatives and equipment. Standard table windows over
// one table each, with the defaults of a new row and the refusal to delete
// what the agenda, a pairing or a closed period uses.
#include "framework/TFStdDev.h"

namespace morvian {

// "Genel Mekan Tanımları" (KRGMEKAN).
class TFGMekan : public TFStdDev {
    Q_OBJECT
public:
    explicit TFGMekan(QWidget* parent = nullptr);
};

// "Mekan Tanımları" (KRMEKAN): a new room holds one appointment at a time.
class TFMekan : public TFStdDev {
    Q_OBJECT
public:
    explicit TFMekan(QWidget* parent = nullptr);

protected:
    void AfterShowList() override;
};

// "Görevli Tanımları" (KRGOREVLI): a new therapist works 07:00-23:00.
class TFGorevli : public TFStdDev {
    Q_OBJECT
public:
    explicit TFGorevli(QWidget* parent = nullptr);

protected:
    void AfterShowList() override;
    void BeforeListPost(TDDSet& ds) override;
};

// "Hizmet Grupları" (KRHIZMETGRUP).
class TFKRHizmetGrup : public TFStdDev {
    Q_OBJECT
public:
    explicit TFKRHizmetGrup(QWidget* parent = nullptr);
};

// "Satış Temsilcisi" (KRSATAN).
class TFSatici : public TFStdDev {
    Q_OBJECT
public:
    explicit TFSatici(QWidget* parent = nullptr);

protected:
    void AfterShowList() override;
};

// "Alet Tanımları" (KRALET).
class TFAlet : public TFStdDev {
    Q_OBJECT
public:
    explicit TFAlet(QWidget* parent = nullptr);

protected:
    void AfterShowList() override;
};

} // namespace morvian
