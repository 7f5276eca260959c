#pragma once
// The closed periods of rooms, staff, services and equipment: one standard
// table window per kind, the resource shown by its name, the period from
// its start date and time to its end date and time. An end that does not
// come after the start is refused.
#include "framework/TFStdDev.h"

namespace morvian {

class SpaClosedPeriodWindow : public TFStdDev {
    Q_OBJECT
public:
    SpaClosedPeriodWindow(const QString& caption, const QString& table, const QString& key, const QString& resource,
                          const QString& resourceTable, const QString& resourceName, const QString& resourceLabel,
                          QWidget* parent);

protected:
    void AfterShowList() override;
    void BeforeListPost(TDDSet& ds) override;
};

// "Mekanların Kapalı Olduğu Tarihler"
class TFMekanOff : public SpaClosedPeriodWindow {
    Q_OBJECT
public:
    explicit TFMekanOff(QWidget* parent = nullptr);
};

// "Görevlilerin İzinli Olduğu Tarihler"
class TFGrvlOff : public SpaClosedPeriodWindow {
    Q_OBJECT
public:
    explicit TFGrvlOff(QWidget* parent = nullptr);
};

// "Hizmetlerin Kapalı Olduğu Tarihler" (rights are keyed by the caption)
class TFHizmetOff : public SpaClosedPeriodWindow {
    Q_OBJECT
public:
    explicit TFHizmetOff(QWidget* parent = nullptr);
};

// "Aletlerin Kullanılmadığı Tarihler"
class TFAletOff : public SpaClosedPeriodWindow {
    Q_OBJECT
public:
    explicit TFAletOff(QWidget* parent = nullptr);
};

} // namespace morvian
