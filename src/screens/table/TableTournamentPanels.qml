import QtQuick
import Quenzal.UI
import Quenzal.Controls

// A tournament at the table: the panel of a player who qualified for the final and waits for it. It
// dims and blocks the finished table, names the qualified players with their portraits, the first at
// the right, and says when the final should start. It starts hidden.
Node {
    name: "TableTournamentPanels"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    GroupNode {
        id: qualified
        name: "UI_TournamentQualifiedPanel"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        function slotX(index) { return 360 - index * 240 }

        PictureItem { color: Theme.dim }

        Panel {
            name: "Board"
            sizeDelta: Qt.point(1010, 1240)
        }
        Label {
            name: "UI_TournamentQualifiedTitleText"
            text: "مبروك، تأهلت إلى النهائي"
            pixelSize: Theme.headingText + 4
            bold: true
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, 500)
            sizeDelta: Qt.point(920, 110)
        }
        Spinner {
            anchoredPosition: Qt.point(0, 370)
            sizeDelta: Qt.point(110, 110)
        }

        Repeater {
            model: 4
            Node {
                required property int index
                anchoredPosition: Qt.point(qualified.slotX(index), 150)
                sizeDelta: Qt.point(176, 176)
                PictureItem { color: Theme.goldPale; gradientTo: Theme.goldDark; radius: 88; outlineColor: Theme.goldEdge; outlineWidth: 4 }
                Node {
                    sizeDelta: Qt.point(154, 154)
                    PictureItem { color: Theme.felt; gradientTo: Theme.feltDark; radius: 77 }
                    Node {
                        sizeDelta: Qt.point(96, 96)
                        PictureItem { source: Theme.emblem; color: Theme.withAlpha(Theme.goldDark, 0.8); preserveAspect: true }
                    }
                }
            }
        }
        Repeater {
            model: 4
            Node {
                required property int index
                name: "av" + (index + 1)
                anchoredPosition: Qt.point(qualified.slotX(index), 150)
                sizeDelta: Qt.point(148, 148)
                PictureItem { radius: 74; preserveAspect: true }
            }
        }
        Repeater {
            model: 4
            Label {
                required property int index
                name: "UI_TournamentQualifiedPlayer_0" + (index + 1)
                text: "بانتظار متأهل"
                pixelSize: Theme.smallestText + 2
                bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignTop
                anchoredPosition: Qt.point(qualified.slotX(index), -10)
                sizeDelta: Qt.point(228, 100)
            }
        }

        Node {
            anchoredPosition: Qt.point(0, -330)
            sizeDelta: Qt.point(900, 320)
            PictureItem { color: Theme.withAlpha(Theme.walnutDeep, 0.9); radius: 30; outlineColor: Theme.withAlpha(Theme.gold, 0.6); outlineWidth: 2 }
            Label {
                name: "UI_TournamentQualifiedStatusText"
                text: ""
                pixelSize: Theme.bodyText
                bold: true
                color: Theme.ivory
                horizontalAlignment: Text.AlignHCenter
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(-50, -30)
            }
        }
    }
}
