// Not bound: its components are built by the layers and stacks they are handed to.
import QtQuick
import QtQuick.Controls
import Nuvoro.Model
import Nuvoro.Screens
import Nuvoro.Shell
import Nuvoro.UI

// The app's one window: the background, then exactly one of the language screen, the launch logo,
// the setup screen and the tabs, cross-faded; the toast at the top; the player above everything.
ApplicationWindow {
    id: window

    objectName: "mainWindow"
    // Shown by the entry once it is placed where it was last time.
    visible: false
    width: 1180
    height: 820
    minimumWidth: 360
    minimumHeight: 600
    title: "Nuvoro"
    color: Theme.abyss
    palette.highlight: Theme.accentBright

    RootController {
        id: root
    }

    AppBackground {
        anchors.fill: parent
    }

    PhaseLayer {
        id: languageLayer

        objectName: "languageLayer"
        shown: root.askLanguage
        content: Component {
            LanguageView {
                onChoose: code => root.choose(code)
            }
        }
    }

    PhaseLayer {
        id: launchLayer

        objectName: "launchLayer"
        shown: !root.askLanguage && AppModel.phase === AppModel.Launching
        content: Component {
            Item {
                BrandLogo {
                    anchors.centerIn: parent
                    size: 64
                }
            }
        }
    }

    PhaseLayer {
        id: setupLayer

        objectName: "setupLayer"
        shown: !root.askLanguage && AppModel.phase === AppModel.NeedsSetup
        content: Component {
            SetupView {}
        }
    }

    PhaseLayer {
        id: tabsLayer

        objectName: "tabsLayer"
        shown: !root.askLanguage && AppModel.phase === AppModel.Ready
        // A change of language builds a new tab shell with fresh screens.
        key: AppModel.language
        content: Component {
            MainTabs {}
        }
    }

    ToastOverlay {
        anchors.fill: parent
    }

    PlayerLayer {
        anchors.fill: parent
        // Back from the player, the keys go to the phase shown again.
        onVisibleChanged: {
            if (visible)
                return;
            for (const layer of [languageLayer, launchLayer, setupLayer, tabsLayer]) {
                if (layer.shown)
                    layer.forceActiveFocus();
            }
        }
    }

    Component.onCompleted: root.appear()
}
