#pragma once
// What the record actions of a standard table window do: Ekle, Yenile,
// Göster, Kaydet, Vazgeç, Sil, Çoğalt and Seç, with the required-field check
// before a post, the texts for a post the database refused, deleting the
// selected rows and what the window does after a save.
//
// It does not enable the actions (StdActionControl), make widgets or pages
// (the window) nor read the list (the window's Filitrele); it moves the
// window's datasets and asks the window to show what follows.
#include <QList>
#include <QString>

namespace morvian {

class StdActionControl;
class TDDSet;
class StdPartsHost;
struct SqlError;

class StdRecordFlows {
public:
    StdRecordFlows(StdPartsHost& window, const StdActionControl& actions) : m_window(window), m_actions(actions) {}

    void add();       // Ekle
    void change();    // Yenile
    void show();      // Göster
    void save();      // Kaydet
    void cancel();    // Vazgeç
    void remove();    // Sil
    void copy();      // Çoğalt
    void pick();      // Seç

    // Refuses the post (silently abandoning it) while a required field of
    // the list is empty, naming it.
    void checkRequired();
    // The text shown for a refused post of the list; empty: the dataset's own.
    QString postErrorText(TDDSet& ds, const SqlError& e);

private:
    void saveRecordChild();
    void cancelRecordChild();
    void afterSave();
    void deleteRows(const QList<int>& rows);
    QString foreignKeyText(TDDSet& ds) const;
    void offerCounterRepair(TDDSet& ds);
    QString missingValueText(TDDSet& ds, const SqlError& e) const;

    StdPartsHost& m_window;
    const StdActionControl& m_actions;
    bool m_deleting = false;   // a refused post is a refused delete
};

} // namespace morvian
