#pragma once
// A window made and shown as a desk opens it, its first events handled.
#include <QCoreApplication>
#include <memory>

namespace morvian::test {

template <class W>
std::unique_ptr<W> shownWindow()
{
    auto w = std::make_unique<W>();
    w->show();
    QCoreApplication::processEvents();
    return w;
}

} // namespace morvian::test
