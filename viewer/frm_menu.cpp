/*
 * Builds the viewer's popup menu once, then rewrites parts of it whenever the window reports
 * projects, month keys, month projects or the shown project. ListProjects rebuilds the favourites:
 * it reuses item 0, makes the other items anew and, past kGroupSize names, nests them into titled
 * submenus through addGroups. CheckProject then checks the matching item and mirrors it in the
 * "mCurrent" item above the groups. Each item reports a click only by a signal carrying its index
 * or month, and the window carries out the command. One shared style object lets the favourites
 * and every group scroll when they are taller than the screen.
 */
#include "viewer/frm_menu.h"

#include "viewer/viewer_texts.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QProxyStyle>

namespace kalmora::viewer
{

namespace
{

// The application's style, with menus that scroll when they are taller than the screen: the
// favourites are kept short by their groups, but a low screen still reaches every entry.
class ScrollingMenus : public QProxyStyle
{
public:
    int styleHint(
        StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override
    {
        // Only menu scrolling is changed; every other hint is answered by the wrapped application
        // style.
        if (hint == SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

frmMenu::frmMenu(QObject *parent)
    : QObject(parent)
    , m_scrolling(std::make_unique<ScrollingMenus>())
    , m_mpop(std::make_unique<QMenu>(texts::MenuRoot()))
{
    setObjectName(QStringLiteral("frmMenu"));
    m_mpop->setObjectName(QStringLiteral("mpop"));

    m_mOkiniiri = m_mpop->addMenu(texts::Favourites());
    m_mOkiniiri->setObjectName(QStringLiteral("mOkiniiri"));
    m_mOkiniiri->menuAction()->setObjectName(QStringLiteral("mOkiniiri"));
    m_mOkiniiri->setToolTipsVisible(true);
    m_mOkiniiri->setStyle(m_scrolling.get());
    // Item 0 exists for the menu's whole life; ListProjects only relabels it and re-enables it.
    m_mName.push_back(makeProjectItem(0));
    m_mOkiniiri->addAction(m_mName.first());

    m_mmonth = m_mpop->addMenu(texts::MonthShown());
    m_mmonth->setObjectName(QStringLiteral("mmonth"));
    m_mmonth->menuAction()->setObjectName(QStringLiteral("mmonth"));
    // The three items report indices 0, 1 and 2 through monthChosen; their captions stay empty
    // until SetMonthCaptions fills them.
    for (int i = 0; i < 3; ++i) {
        QAction *item = m_mmonth->addAction(QString());
        item->setObjectName(QStringLiteral("mMM_%1").arg(i));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { emit monthChosen(i); });
        m_mMM.push_back(item);
    }
    m_mmonth->addSeparator();
    m_mToday = m_mmonth->addAction(texts::BackToThisMonth());
    m_mToday->setObjectName(QStringLiteral("mToday"));
    connect(m_mToday, &QAction::triggered, this, &frmMenu::thisMonthRequested);

    m_mMonthPhotos = m_mpop->addMenu(texts::MonthPhotos());
    m_mMonthPhotos->setObjectName(QStringLiteral("mMonthPhotos"));
    m_mMonthPhotos->menuAction()->setObjectName(QStringLiteral("mMonthPhotos"));
    // Month m is stored at index m-1 in all three vectors, matching the accessors that subtract
    // one.
    for (int month = 1; month <= 12; ++month) {
        QMenu *sub = m_mMonthPhotos->addMenu(texts::MonthPhotoTitle(month, QString()));
        sub->setObjectName(QStringLiteral("mPhotoMonth_%1").arg(month));
        sub->menuAction()->setObjectName(sub->objectName());
        QAction *use = sub->addAction(texts::UseForMonth(month));
        use->setObjectName(QStringLiteral("mUseForMonth_%1").arg(month));
        connect(use, &QAction::triggered, this, [this, month] { emit monthProjectChosen(month); });
        QAction *clear = sub->addAction(texts::ClearMonth(month));
        clear->setObjectName(QStringLiteral("mClearMonth_%1").arg(month));
        // Stays disabled until SetMonthProjects finds a project assigned to this month.
        clear->setEnabled(false);
        connect(clear, &QAction::triggered, this, [this, month] { emit monthProjectCleared(month); });
        m_mPhotoMonth.push_back(sub);
        m_mUseForMonth.push_back(use);
        m_mClearMonth.push_back(clear);
    }

    m_sepq = m_mpop->addSeparator();
    m_sepq->setObjectName(QStringLiteral("sepq"));
    m_mFIX = m_mpop->addAction(texts::FixPosition());
    m_mFIX->setObjectName(QStringLiteral("mFIX"));
    m_mFIX->setCheckable(true);
    connect(m_mFIX, &QAction::triggered, this, &frmMenu::fixToggled);
    m_mTemae = m_mpop->addAction(texts::AlwaysInFront());
    m_mTemae->setObjectName(QStringLiteral("mTemae"));
    m_mTemae->setCheckable(true);
    connect(m_mTemae, &QAction::triggered, this, &frmMenu::alwaysInFrontToggled);
    m_sep0000 = m_mpop->addSeparator();
    m_sep0000->setObjectName(QStringLiteral("sep0000"));
    m_mver = m_mpop->addAction(texts::VersionInformation());
    m_mver->setObjectName(QStringLiteral("mver"));
    connect(m_mver, &QAction::triggered, this, &frmMenu::versionRequested);
    m_sep001 = m_mpop->addSeparator();
    m_sep001->setObjectName(QStringLiteral("sep001"));
    m_mend = m_mpop->addAction(texts::Exit());
    m_mend->setObjectName(QStringLiteral("mend"));
    connect(m_mend, &QAction::triggered, this, &frmMenu::exitRequested);
}

frmMenu::~frmMenu() = default;

QAction *frmMenu::makeProjectItem(int index)
{
    // Owned here, not by a menu: the items move between the favourites and their groups.
    auto *item = new QAction(this);
    item->setObjectName(QStringLiteral("mName_%1").arg(index));
    item->setCheckable(true);
    // The index is fixed when the item is made; ListProjects makes item i for name i, so it always
    // equals the item's place in m_mName.
    connect(item, &QAction::triggered, this, [this, index] { emit projectChosen(index); });
    return item;
}

QString frmMenu::caption(const QString &name, int widest) const
{
    // Measured only when it might be too wide: most names are short, and measuring costs.
    QString shown = name;
    // size() counts UTF-16 units, so a name of 20 units is never measured against 24. A longer
    // name is elided to the width of one reference character times `widest`.
    if (name.size() > widest) {
        const QFontMetrics metrics = m_mOkiniiri->fontMetrics();
        shown = metrics.elidedText(name, Qt::ElideMiddle, metrics.horizontalAdvance(QChar(0x56FD)) * widest);
    }
    // "&" would otherwise mark a keyboard accelerator and vanish from the caption.
    return shown.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void frmMenu::addGroups(QMenu *menu, int from, int to)
{
    // Example: 30 names: 25*25 = 625 is not below 30, so span stays 25 and the groups are 0–24 and
    // 25–29. With 700 names span becomes 625, and the first group splits again into 25 groups of
    // 25.
    const int count = to - from;
    if (count <= kGroupSize) {
        for (int i = from; i < to; ++i)
            menu->addAction(m_mName.at(i));
        return;
    }
    // The smallest power of kGroupSize that leaves at most kGroupSize groups here.
    int span = kGroupSize;
    // qint64 keeps span*kGroupSize from overflowing int for very long lists.
    while (qint64(span) * kGroupSize < count)
        span *= kGroupSize;
    for (int start = from; start < to; start += span) {
        const int end = qMin(start + span, to);
        // Group titles use the full names held in data, each cut to kWidestGroupEnd, not the
        // already shortened captions.
        QMenu *group = menu->addMenu(caption(m_mName.at(start)->data().toString(), kWidestGroupEnd)
            + QStringLiteral(" 〜 ") + caption(m_mName.at(end - 1)->data().toString(), kWidestGroupEnd));
        group->setStyle(m_scrolling.get());
        group->setToolTipsVisible(true);
        addGroups(group, start, end);
    }
}

void frmMenu::ListProjects(const QStringList &names)
{
    // Item 0 always stays; the others are made anew for the names, and the groups with them.
    m_mOkiniiri->clear();
    // clear() leaves the group submenus, which are child objects of this menu, so they are deleted
    // here. The mCurrent action and its separator belonged to the menu and went with clear(),
    // hence the reset pointers.
    qDeleteAll(m_mOkiniiri->findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
    m_mCurrent = nullptr;
    m_currentSeparator = nullptr;
    // Items past 0 are children of frmMenu, not of the menu, so clear() kept them; they are
    // deleted here.
    while (m_mName.size() > 1)
        delete m_mName.takeLast();
    QAction *first = m_mName.first();
    if (names.isEmpty()) {
        first->setText(texts::NoProjects());
        // Empty data makes ProjectName(0) return an empty name, and the uncheckable item can never
        // be checked by CheckProject.
        first->setData(QVariant());
        first->setToolTip(QString());
        first->setCheckable(false);
        first->setEnabled(false);
        m_mOkiniiri->addAction(first);
        return;
    }
    // Undoes the disabled state left by an earlier empty list.
    first->setCheckable(true);
    first->setEnabled(true);
    m_mName.reserve(names.size());
    for (int i = 0; i < names.size(); ++i) {
        if (i != 0)
            m_mName.push_back(makeProjectItem(i));
        const QString shown = caption(names.at(i), kWidestCaption);
        m_mName[i]->setText(shown);
        m_mName[i]->setData(names.at(i));
        // The whole name where the caption is cut short.
        m_mName[i]->setToolTip(names.at(i).size() > kWidestCaption ? names.at(i) : QString());
    }
    // Added before addGroups so it sits above the groups; it stays hidden until CheckProject finds
    // the shown project.
    if (names.size() > kGroupSize) {
        // Grouped: the project shown is also the first item, wherever its group is.
        m_mCurrent = m_mOkiniiri->addAction(QString());
        m_mCurrent->setObjectName(QStringLiteral("mCurrent"));
        m_mCurrent->setCheckable(true);
        m_mCurrent->setVisible(false);
        connect(m_mCurrent, &QAction::triggered, this, [this] {
            // Triggering a checkable action toggles it, so clicking the already checked item would
            // uncheck it; the check is set again.
            m_mCurrent->setChecked(true);
            emit projectChosen(m_currentIndex);
        });
        m_currentSeparator = m_mOkiniiri->addSeparator();
        m_currentSeparator->setVisible(false);
    }
    // With kGroupSize names or fewer, addGroups adds them flat with no submenus.
    addGroups(m_mOkiniiri, 0, int(m_mName.size()));
}

void frmMenu::CheckProject(const QString &name)
{
    int checked = -1;
    for (int i = 0; i < m_mName.size(); ++i) {
        QAction *item = m_mName.at(i);
        // The full name in data is compared, not the possibly shortened caption. With duplicate
        // names, `checked` keeps the last match.
        item->setChecked(item->isCheckable() && item->data().toString() == name);
        if (item->isChecked())
            checked = i;
    }
    // A flat list has no mirror item to update.
    if (!m_mCurrent)
        return;
    // -1 when nothing matches; the mirror item and its separator are then hidden, so its click
    // cannot emit -1.
    m_currentIndex = checked;
    const bool shown = checked >= 0;
    m_mCurrent->setText(shown ? m_mName.at(checked)->text() : QString());
    m_mCurrent->setToolTip(shown ? m_mName.at(checked)->toolTip() : QString());
    m_mCurrent->setChecked(shown);
    m_mCurrent->setVisible(shown);
    m_currentSeparator->setVisible(shown);
}

QString frmMenu::ProjectName(int index) const
{
    // value() gives null for an out-of-range index, which becomes an empty name.
    const QAction *item = m_mName.value(index);
    return item ? item->data().toString() : QString();
}

void frmMenu::CheckMonth(int index)
{
    // Any index outside 0–2, including -1, leaves all three items unchecked.
    for (int i = 0; i < m_mMM.size(); ++i)
        m_mMM[i]->setChecked(i == index);
}

void frmMenu::SetMonthCaptions(const QStringList &keys)
{
    // Extra keys are ignored; with too few keys the later items keep their old captions.
    for (int i = 0; i < m_mMM.size() && i < keys.size(); ++i)
        m_mMM[i]->setText(keys.at(i));
}

void frmMenu::SetMonthProjects(const QStringList &projects)
{
    for (int i = 0; i < m_mPhotoMonth.size(); ++i) {
        // value() gives an empty string past the end of a short list, so those months show no
        // project and their clearing items are disabled.
        const QString name = projects.value(i);
        m_mPhotoMonth[i]->setTitle(
            texts::MonthPhotoTitle(i + 1, name.isEmpty() ? name : caption(name, kWidestCaption)));
        m_mClearMonth[i]->setEnabled(!name.isEmpty());
    }
}

} // namespace kalmora::viewer
