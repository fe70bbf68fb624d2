#pragma once
// The viewer's popup menu. frmMenu holds it and is never shown itself; the window that owns the
// calendar pops `mpop` up at the pointer and carries out the commands the menu reports.
//
// The items, in the order shown: "お気に入り" (the projects, `mName`), "表示月" (the previous, the
// current and the next month, `mMM`, a separator and "今月に戻る", `mToday`), "月ごとの写真" (a
// submenu per month, `mPhotoMonth(1..12)`, each with "この写真を○月に使う" and "○月の指定を外す"), a
// separator, "位置固定", "常に手前に表示", a separator, "バージョン情報", a separator, "終了". Every item's QAction
// carries its name as objectName
// ("mName_0", "mMM_2", "mFIX", ...). The check marks are the viewer's record of its options.

#include <QObject>
#include <QStringList>
#include <QVector>
#include <memory>

class QAction;
class QMenu;
class QStyle;

namespace kalmora::viewer
{

class frmMenu : public QObject
{
    Q_OBJECT
public:
    explicit frmMenu(QObject *parent = nullptr);
    ~frmMenu() override;

    QMenu *mpop() const { return m_mpop.get(); }
    QMenu *mOkiniiri() const { return m_mOkiniiri; }
    QMenu *mmonth() const { return m_mmonth; }
    QAction *mName(int index) const { return m_mName.value(index); }
    int mNameCount() const { return int(m_mName.size()); }
    QAction *mMM(int index) const { return m_mMM.value(index); }
    QAction *mToday() const { return m_mToday; }
    QMenu *mMonthPhotos() const { return m_mMonthPhotos; }
    // The submenu of `month` (1 to 12) and its two items; null out of range.
    QMenu *mPhotoMonth(int month) const { return m_mPhotoMonth.value(month - 1); }
    QAction *mUseForMonth(int month) const { return m_mUseForMonth.value(month - 1); }
    QAction *mClearMonth(int month) const { return m_mClearMonth.value(month - 1); }
    QAction *sepq() const { return m_sepq; }
    QAction *mFIX() const { return m_mFIX; }
    QAction *mTemae() const { return m_mTemae; }
    QAction *sep0000() const { return m_sep0000; }
    QAction *mver() const { return m_mver; }
    QAction *sep001() const { return m_sep001; }
    QAction *mend() const { return m_mend; }

    // Fills the favourites with one item per project name, in the order given; with no names the
    // single item "(なし)", disabled. Up to kGroupSize names are listed as they are. More are put in
    // submenus of at most kGroupSize entries, nested as deep as needed (25 names, 625, 15,625, ...)
    // and titled with their first and last names, so that no menu is taller than a screen; the
    // project shown is then also the first item ("mCurrent"), above the groups. Names longer than
    // kWidestCaption full-width characters are cut short in the middle, whole in the tool tip.
    void ListProjects(const QStringList &names);
    static constexpr int kGroupSize = 25;
    static constexpr int kWidestCaption = 24;
    // Each of the two names in a group's title.
    static constexpr int kWidestGroupEnd = 10;
    // The first item while the favourites are grouped, else null.
    QAction *mCurrent() const { return m_mCurrent; }

    // The project name of favourites item `index`; empty for "(なし)" or an index out of range.
    QString ProjectName(int index) const;

    // Checks the favourites item whose caption is exactly `name` and clears every other one.
    void CheckProject(const QString &name);
    // Checks month item `index` (0 to 2) and clears the other two; -1 clears all three.
    void CheckMonth(int index);
    // The three month captions: previous, current and next month keys.
    void SetMonthCaptions(const QStringList &keys);
    // The project of each month, January first (empty: none); each month's submenu shows its own,
    // and its clearing item is enabled only when it has one.
    void SetMonthProjects(const QStringList &projects);

signals:
    void projectChosen(int index);
    void monthChosen(int index);
    void thisMonthRequested();
    void monthProjectChosen(int month);
    void monthProjectCleared(int month);
    void fixToggled(bool checked);
    void alwaysInFrontToggled(bool checked);
    void versionRequested();
    void exitRequested();

private:
    QAction *makeProjectItem(int index);
    // `name` cut short in the middle to about `widest` full-width characters, "&" kept as it is.
    QString caption(const QString &name, int widest) const;
    void addGroups(QMenu *menu, int from, int to);

    // Before the menus: they use it until they go.
    std::unique_ptr<QStyle> m_scrolling;
    std::unique_ptr<QMenu> m_mpop;
    QMenu *m_mOkiniiri = nullptr;
    QMenu *m_mmonth = nullptr;
    QVector<QAction *> m_mName;
    QAction *m_mCurrent = nullptr;
    QAction *m_currentSeparator = nullptr;
    int m_currentIndex = -1;
    QVector<QAction *> m_mMM;
    QAction *m_mToday = nullptr;
    QMenu *m_mMonthPhotos = nullptr;
    QVector<QMenu *> m_mPhotoMonth;
    QVector<QAction *> m_mUseForMonth;
    QVector<QAction *> m_mClearMonth;
    QAction *m_sepq = nullptr;
    QAction *m_mFIX = nullptr;
    QAction *m_mTemae = nullptr;
    QAction *m_sep0000 = nullptr;
    QAction *m_mver = nullptr;
    QAction *m_sep001 = nullptr;
    QAction *m_mend = nullptr;
};

} // namespace kalmora::viewer
