import QtQuick
import Quenzal.UI
import Quenzal.Controls

// A new account, in Arabic: user name, the name others see, the password twice, and the feedback.
CanvasNode {
    name: "Canvas"

    // One labelled entry per row, from the top.
    component FormRow: Node {
        id: row
        property alias caption: caption.text
        property alias placeholder: entry.placeholder
        property alias masked: entry.masked
        property alias fieldName: entry.name
        property int index: 0
        anchorMin: Qt.point(0, 1)
        anchorMax: Qt.point(1, 1)
        pivot: Qt.point(0.5, 1)
        anchoredPosition: Qt.point(0, -index * 240)
        sizeDelta: Qt.point(0, 200)
        Label {
            id: caption
            pixelSize: Theme.secondaryText
            color: Theme.textMuted
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            sizeDelta: Qt.point(-8, 66)
        }
        Field {
            id: entry
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            sizeDelta: Qt.point(0, Theme.fieldHeight)
        }
    }

    Node {
        name: "Panelbackrund"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { source: Theme.tableFelt }
    }

    GoldButton {
        name: "EXT"
        text: "رجوع"
        quiet: true
        pixelSize: 38
        anchorMin: Qt.point(1, 1)
        anchorMax: Qt.point(1, 1)
        pivot: Qt.point(1, 1)
        anchoredPosition: Qt.point(-36, -40)
        sizeDelta: Qt.point(230, 124)
    }

    Node {
        name: "IMG_Emblem"
        anchoredPosition: Qt.point(0, 745)
        sizeDelta: Qt.point(240, 240)
        PictureItem { source: Theme.emblem; preserveAspect: true }
    }
    Label {
        name: "TXT_Title"
        anchoredPosition: Qt.point(0, 520)
        sizeDelta: Qt.point(1000, 130)
        text: "إنشاء حساب جديد"
        pixelSize: 62
        bold: true
        color: Theme.goldLight
        horizontalAlignment: Text.AlignHCenter
    }

    Panel {
        id: form
        name: "PNL_Register"
        anchoredPosition: Qt.point(0, -310)
        sizeDelta: Qt.point(980, 1380)

        FormRow { index: 0; caption: "اسم المستخدم"; fieldName: "UsernameInput"; placeholder: "بالأحرف اللاتينية، مثل abu_khaled" }
        FormRow { index: 1; caption: "الاسم الظاهر للاعبين"; fieldName: "DisplayNameInput"; placeholder: "مثل أبو خالد" }
        FormRow { index: 2; caption: "كلمة المرور"; fieldName: "PasswordInput"; masked: true; placeholder: "6 أحرف على الأقل" }
        FormRow { index: 3; caption: "تأكيد كلمة المرور"; fieldName: "ConfirmPasswordInput"; masked: true; placeholder: "أعد كتابة كلمة المرور" }

        GoldButton {
            name: "Button"
            text: "إنشاء الحساب"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 150)
            sizeDelta: Qt.point(760, 150)
            pixelSize: 48
        }
        // Shown by the screen while a created account waits for its first sign-in.
        GoldButton {
            name: "BTN_Login"
            active: false
            text: "تسجيل الدخول"
            quiet: true
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 150)
            sizeDelta: Qt.point(760, 150)
        }
        Label {
            name: "AuthRegisterScenelog"
            text: "باختيارك إنشاء الحساب توافق على شروط اللعب النزيه"
            pixelSize: Theme.smallestText
            color: Theme.goldPale
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 0)
            sizeDelta: Qt.point(0, 130)
        }
    }
}
