// The toolkit headers that most code linking the widgets module includes, compiled once per build
// and reused by every such target (CMakeLists.txt, kalmora_reuse_widgets_pch): parsing them took
// about a third of each compile. Only headers of the core, gui and widgets modules and the
// standard library belong here: their text does not depend on the per-target definitions (the
// test library's headers do, so each test includes them itself).
#pragma once

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QList>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QObject>
#include <QPainter>
#include <QPoint>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRect>
#include <QRegion>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
