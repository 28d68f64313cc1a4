// Not bound: its components are built by the layers and stacks they are handed to.
import QtQuick
import QtQuick.Layouts
import Nuvoro.Model
import Nuvoro.Screens
import Nuvoro.Shell
import Nuvoro.UI

// The tab shell of the ready phase: five tabs, each a navigation stack of its own, and the tab bar.
// The last tab comes back; after a language change the settings open again on the home tab.
FocusScope {
    id: shell

    objectName: "mainTabs"

    TabsController {
        id: tabs
    }

    StackLayout {
        id: pages

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bar.top
        currentIndex: tabs.index

        TabStack {
            id: homeStack
            objectName: "tab_home"
            title: tabs.tabs[0].title
            focus: tabs.index === 0
            screen: Component {
                HomeView {}
            }
        }
        TabStack {
            objectName: "tab_live"
            title: tabs.tabs[1].title
            focus: tabs.index === 1
            screen: Component {
                LiveView {}
            }
        }
        TabStack {
            objectName: "tab_movies"
            title: tabs.tabs[2].title
            focus: tabs.index === 2
            screen: Component {
                MoviesView {}
            }
        }
        TabStack {
            objectName: "tab_series"
            title: tabs.tabs[3].title
            focus: tabs.index === 3
            screen: Component {
                SeriesListView {}
            }
        }
        TabStack {
            objectName: "tab_search"
            title: tabs.tabs[4].title
            focus: tabs.index === 4
            screen: Component {
                SearchView {}
            }
        }
    }

    ShellTabBar {
        id: bar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        tabs: tabs.tabs
        currentIndex: tabs.index
        onSelected: index => tabs.selectIndex(index)
    }

    Component {
        id: settingsPage
        SettingsView {}
    }

    Component.onCompleted: {
        if (tabs.appear())
            homeStack.view.push(settingsPage);
    }
}
