/*
 * Gathers the main window's parts in one struct: pointers to the window, its environment,
 * settings, session, rows, tabs, status panels and refresh controller, plus the menu held by
 * value, so controllers can be handed all of them at once; every pointer starts null.
 */
#pragma once

#include "main_menu.h"

class QWidget;

namespace pw
{

struct AppEnvironment;
class CrawlSession;
class Desktop;
class OptionRows;
class RefreshController;
class ResultTabs;
class ScopeRow;
class Settings;
class StatusPanels;
class UrlRow;

// The pieces of the main window that its controllers work with.
struct WindowParts {
    QWidget *window = nullptr;
    const AppEnvironment *environment = nullptr;
    Desktop *desktop = nullptr;
    Settings *settings = nullptr;
    CrawlSession *session = nullptr;
    UrlRow *urlRow = nullptr;
    ScopeRow *scopeRow = nullptr;
    OptionRows *optionRows = nullptr;
    ResultTabs *tabs = nullptr;
    StatusPanels *status = nullptr;
    RefreshController *refresh = nullptr;
    MainMenu menu;
};

} // namespace pw
