// The favourites with many projects: 10,000 in cprj/ are all reachable through groups no taller than
// a screen, the project shown stays at the top, and a very long name does not widen the menu.
#include "viewer/frm_menu.h"
#include "viewer_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTest>

#include <algorithm>

using namespace kalmora;
using namespace kalmora::testsupport;

namespace
{

// Every project item under `menu` (the first item of a grouped menu left out), checking each menu on
// the way: at most a group's entries, scrolling where the screen is lower, no wider than `widest`.
void CollectItems(QMenu *menu, const QAction *current, int widest, QList<QAction *> *items, int *menus)
{
    ++*menus;
    QVERIFY2(menu->actions().size() <= viewer::frmMenu::kGroupSize + 2, qPrintable(menu->title()));
    QVERIFY(menu->style()->styleHint(QStyle::SH_Menu_Scrollable, nullptr, menu));
    QVERIFY2(menu->sizeHint().width() <= widest, qPrintable(QString::number(menu->sizeHint().width())));
    for (QAction *action : menu->actions()) {
        if (action->menu())
            CollectItems(action->menu(), current, widest, items, menus);
        else if (!action->isSeparator() && action != current)
            items->append(action);
    }
}

} // namespace

class TestFavouritesMenu : public QObject
{
    Q_OBJECT
private slots:
    void tenThousandProjectsAllReachable()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 10, 10, 100, 100), Qt::green);
        folder.addProject(QStringLiteral("現在の案件"), Project(1, 20, 20, 120, 120), Qt::blue);
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("現在の案件"));
        QSet<QString> names { QStringLiteral("空豆商店"), QStringLiteral("現在の案件") };
        // 200 characters, within the 255 bytes a file name may have.
        const QString longName = QString(191, QLatin1Char('W')) + QStringLiteral("とても長い名前です");
        QCOMPARE(longName.size(), 200);
        for (int i = 0; i < 9998; ++i) {
            const QString name = i == 0 ? longName : QStringLiteral("案件%1").arg(i, 5, 10, QLatin1Char('0'));
            QFile file(folder.path() + QStringLiteral("/cprj/") + name + QStringLiteral(".cpj"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Settings]\r\nPKA=0\r\n");
            names.insert(name);
        }
        QCOMPARE(names.size(), 10000);

        auto viewer = StartViewer(folder);
        viewer::frmMenu *menu = viewer->form->menu();
        QCOMPARE(menu->mNameCount(), 10000);
        // The project shown comes first, checked, above the groups.
        QAction *current = menu->mCurrent();
        QVERIFY(current);
        QCOMPARE(menu->mOkiniiri()->actions().first(), current);
        QVERIFY(current->isVisible() && current->isChecked());
        QCOMPARE(current->text(), QStringLiteral("現在の案件"));

        // Every project once, through menus of at most a group each, none as wide as half the
        // screen even with the 200-character name.
        const int widest = QGuiApplication::primaryScreen()->geometry().width() / 2;
        QList<QAction *> items;
        int menus = 0;
        CollectItems(menu->mOkiniiri(), current, widest, &items, &menus);
        QCOMPARE(items.size(), 10000);
        QSet<QString> reached;
        QAction *target = nullptr;
        for (QAction *item : std::as_const(items)) {
            reached.insert(item->data().toString());
            if (item->data().toString() == QStringLiteral("空豆商店"))
                target = item;
        }
        QCOMPARE(reached, names);
        QVERIFY(menus > 1 + 10000 / viewer::frmMenu::kGroupSize);

        const QAction *longItem = *std::find_if(
            items.begin(), items.end(), [&](const QAction *item) { return item->data().toString() == longName; });
        QVERIFY(longItem->text().size() < 60);
        QCOMPARE(longItem->toolTip(), longName);

        // Chosen from its group, it is shown and becomes the first item.
        QVERIFY(target);
        target->trigger();
        QCOMPARE(folder.ini(QStringLiteral("LastName")), QStringLiteral("空豆商店"));
        QCOMPARE(current->text(), QStringLiteral("空豆商店"));
        QVERIFY(current->isChecked() && target->isChecked());
        // The first item switches back to nothing else: choosing it keeps the project shown.
        current->trigger();
        QCOMPARE(folder.ini(QStringLiteral("LastName")), QStringLiteral("空豆商店"));
        QVERIFY(current->isChecked());
    }

    // Up to a group's worth of names stay a plain list with no first item.
    void fewProjectsStayFlat()
    {
        viewer::frmMenu menu;
        QStringList names;
        for (int i = 0; i < viewer::frmMenu::kGroupSize; ++i)
            names << QStringLiteral("p%1").arg(i);
        menu.ListProjects(names);
        QCOMPARE(menu.mOkiniiri()->actions().size(), viewer::frmMenu::kGroupSize);
        QVERIFY(!menu.mCurrent());
        names << QStringLiteral("one more");
        menu.ListProjects(names);
        QVERIFY(menu.mCurrent());
        menu.ListProjects(names.mid(0, 2));
        QVERIFY(!menu.mCurrent());
        QCOMPARE(menu.mOkiniiri()->actions().size(), 2);
    }
};

QTEST_MAIN(TestFavouritesMenu)
#include "tst_favourites_menu.moc"
