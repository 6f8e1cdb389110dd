/*
 * Carries a new account from the form to the next scene. Awake and OnEnable fill the empty
 * references and bind the buttons; Register checks the input, locks the form and starts the
 * request, and either callback unlocks it again. A reply that holds a session is kept in
 * _createdSessionResponse, which makes Register ignore further clicks and is what
 * LoginAfterSuccessfulRegister hands to TakeSession before it loads the next scene. The terms
 * panel stands between those two steps; when no panel can be had, the sign-in follows at once.
 */
#include "screens/auth/RegisterManager.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/text/Blank.h"
#include "screens/auth/AccountCreationGuard.h"
#include "screens/auth/SignInReply.h"
#include "screens/common/ScreenObjects.h"
#include "screens/notices/PushNotificationManager.h"
#include "ui/ArabicText.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/InputField.h"
#include "ui/Screen.h"
#include "ui/Text.h"

#include <array>
#include <initializer_list>

namespace Velkaro::Auth
{

namespace
{

using namespace Qt::Literals::StringLiterals;

// The order of the names carries no weight: FirstNamed walks the scene and takes the fitting
// object it meets first, so an earlier "Button" wins over a later "BTN_Register".
const std::initializer_list<QStringView> RegisterButtonNames = {u"Button", u"RegisterButton", u"BTN_Register",
                                                                u"CreateAccountButton", u"SignupButton"};
const std::initializer_list<QStringView> PostRegisterLoginNames = {u"login", u"Login", u"BTN_Login", u"ButtonLogin"};
const std::initializer_list<QStringView> ExitButtonNames = {u"EXT", u"ext", u"ExitButton", u"BackButton"};
constexpr QStringView FeedbackObjectName = u"AuthRegisterScenelog";

// The first object met, depth first through the active scene and then the persistent one, inactive
// ones included, whose name is one of the names and that carries a T.
template <class T>
T* FirstNamed(Engine::Runtime& runtime, std::initializer_list<QStringView> names)
{
    T* found = nullptr;
    auto visit = [&](Engine::Object& object) {
        for (QStringView name : names)
            if (object.Name() == name)
                if ((found = object.GetComponent<T>()))
                    return false;
        return true;
    };
    runtime.ActiveScene().ForEach(visit, true);
    if (!found)
        runtime.PersistentScene().ForEach(visit, true);
    return found;
}

template <class T>
void ResolveOnce(Engine::Handle<T>& reference, Engine::Runtime& runtime, std::initializer_list<QStringView> names)
{
    if (!reference)
        reference = FirstNamed<T>(runtime, names);
}

using Engine::IsBlank;

bool ContainsAny(const QString& text, std::initializer_list<QStringView> words)
{
    for (QStringView word : words)
        if (text.contains(word))
            return true;
    return false;
}

bool HoldsSession(const std::optional<Backend::LoginResponseDto>& response)
{
    // The Auth:: is needed: a plain HoldsSession would find only this overload here, and since a
    // LoginResponseDto converts to an optional, it would call itself without end.
    return response && Auth::HoldsSession(*response);
}

} // namespace

// The empty entries become blank lines when the parts are joined with line breaks.
// EnsureFairPlayPanel gives the text only to a panel built at run time; one found in the scene
// keeps its designed text.
const QString RegisterManager::FairPlayTermsText =
    QStringList{
        u"بإنشاء حساب جديد واستخدامك لتطبيق Quenzal، فإنك توافق على الالتزام بقوانين اللعبة وسياسة اللعب النزيه."_s,
        QString(),
        u"يُمنع منعاً باتاً:"_s,
        QString(),
        u"• استخدام أكثر من حساب من قبل نفس الشخص."_s,
        u"• التعاون أو التواطؤ بين الحسابات لتحقيق أفضلية غير عادلة."_s,
        u"• مشاركة الحساب مع أي شخص آخر."_s,
        u"• استخدام أي وسيلة أو برنامج أو أسلوب يهدف إلى التلاعب بنتائج المباريات."_s,
        u"• استغلال الأخطاء التقنية أو الثغرات البرمجية لتحقيق مكاسب غير مشروعة."_s,
        u"• تقديم معلومات أو شكاوى مضللة بقصد الإضرار باللاعبين الآخرين."_s,
        QString(),
        u"تحتفظ إدارة Quenzal بحقها في إجراء الفحوصات التقنية والتحقيقات اللازمة عند الاشتباه بأي مخالفة، ويشمل ذلك مراجعة سجلات اللعب وسجلات الشحن والسحب والبيانات التقنية المرتبطة بالحسابات."_s,
        QString(),
        u"في حال ثبوت أي مخالفة، يحق للإدارة اتخاذ ما تراه مناسباً من إجراءات، بما في ذلك:"_s,
        QString(),
        u"• إيقاف الحساب مؤقتاً أو دائماً."_s,
        u"• مصادرة الأرباح الناتجة عن المخالفات."_s,
        u"• حجز أو إلغاء الرصيد المكتسب بطرق مخالفة."_s,
        u"• إلغاء نتائج المباريات المتأثرة بالمخالفة."_s,
        u"• منع إنشاء حسابات جديدة مستقبلاً."_s,
        QString(),
        u"إن استمرارك باستخدام التطبيق يعني موافقتك الكاملة على هذه الشروط وعلى أي إجراءات تتخذها الإدارة للحفاظ على نزاهة اللعب وحماية حقوق جميع اللاعبين."_s,
    }
        .join(u'\n');

// The groups are tried from top to bottom and the first hit decides. "device_already_registered"
// also contains "already", so the device test has to come before the name test, or a second
// account on one device would be reported as a taken name. "Request failed: username exists"
// likewise gives the taken name, not the connection text.
QString RegisterManager::RegisterErrorMessage(const QString& error)
{
    const QString lower = error.toLower();
    if (ContainsAny(lower, {u"device_already_registered", u"same device"}))
        return u"لا تستطيع إنشاء أكثر من حساب من نفس الجهاز"_s;
    if (ContainsAny(lower, {u"exist", u"already", u"duplicate", u"username"}))
        return u"يوجد حساب بهذا الاسم"_s;
    if (ContainsAny(lower, {u"network", u"timeout", u"failed", u"connection"}))
        return u"خطأ بالاتصال، حاول مرة أخرى"_s;
    if (IsBlank(error))
        return u"حدث خطأ أثناء إنشاء الحساب"_s;
    return u"خطأ: "_s + error;
}

void RegisterManager::Awake()
{
    App::GameSession::EnsureExists(GetRuntime());
    if (!backendClient)
        backendClient = &Backend::BackendClient::Ensure(GetRuntime());
    ResolveReferences();
    for (UI::InputField* field : {passwordInput.Get(), confirmPasswordInput.Get()})
        if (field)
            field->SetMasked(true);
    AccountCreationGuard::BindScenePanelIfPresent(GetRuntime());
}

void RegisterManager::ResolveReferences()
{
    Engine::Runtime& runtime = GetRuntime();
    ResolveOnce(usernameInput, runtime, {u"UsernameInput"});
    ResolveOnce(displayNameInput, runtime, {u"DisplayNameInput"});
    ResolveOnce(passwordInput, runtime, {u"PasswordInput"});
    ResolveOnce(confirmPasswordInput, runtime, {u"ConfirmPasswordInput"});
    ResolveOnce(registerButton, runtime, RegisterButtonNames);
    ResolveOnce(postRegisterLoginButton, runtime, PostRegisterLoginNames);
    ResolveOnce(exitButton, runtime, ExitButtonNames);
    ResolveOnce(feedbackText, runtime, {FeedbackObjectName});
}

void RegisterManager::OnEnable()
{
    ResolveReferences();
    Engine::Log& log = GetRuntime().GetLog();
    if (UI::Button* button = registerButton.Get())
    {
        button->onClick.Remove(this, &RegisterManager::Register);
        button->onClick.Add(this, &RegisterManager::Register);
        log.Info("[Register] Bound register button: {0}", button->GetObject().Name());
    }
    else
        log.Warning("[Register] Register button is missing.");
    if (UI::Button* button = exitButton.Get())
        button->onClick.Add(this, &RegisterManager::ReturnToLogin);
    if (UI::Button* button = postRegisterLoginButton.Get())
        button->onClick.Add(this, &RegisterManager::LoginAfterSuccessfulRegister);
    SetControlsInteractable(true);
    // A screen enabled again with a kept session shows the login button; on first opening there is
    // no session and the button is hidden. The lookup covers inactive objects, so a hidden button
    // is still found.
    SetPostRegisterLoginVisible(HoldsSession(_createdSessionResponse));
}

// OnEnable adds the exit and post-register login handlers without removing them first, so the
// removal here is what keeps them from piling up when the screen is switched off and on.
void RegisterManager::OnDisable()
{
    if (UI::Button* button = registerButton.Get())
        button->onClick.Remove(this, &RegisterManager::Register);
    if (UI::Button* button = exitButton.Get())
        button->onClick.Remove(this, &RegisterManager::ReturnToLogin);
    if (UI::Button* button = postRegisterLoginButton.Get())
        button->onClick.Remove(this, &RegisterManager::LoginAfterSuccessfulRegister);
    if (UI::Button* button = _fairPlayOkButton.Get())
        button->onClick.Remove(this, &RegisterManager::ConfirmFairPlayTermsAndLogin);
}

void RegisterManager::Register()
{
    Engine::Runtime& runtime = GetRuntime();
    Engine::Log& log = runtime.GetLog();
    const double now = runtime.GetClock().FrameRealTime();
    // An ignored click does not move the stamp. After an accepted click at 10.00, one at 10.15 is
    // dropped and one at 10.25 passes, because 0.25 is measured from 10.00. The stamp starts at
    // -100, so a first click at time 0 passes too.
    if (now - _lastRegisterClickAt < SubmitDebounceSeconds)
        return;
    _lastRegisterClickAt = now;
    log.Info("[Register] Register button clicked.");
    if (_isRegistering)
    {
        log.Info("[Register] Register ignored because request is already running.");
        return;
    }
    if (_createdSessionResponse)
    {
        log.Info("[Register] Register ignored because the new account waits for the fair-play terms.");
        return;
    }
    if (AccountCreationGuard::ShowBlockedPanelIfNeeded(runtime))
        return;
    Backend::BackendClient* client = backendClient.Get();
    if (!client)
    {
        Feedback(u"لا يوجد اتصال بالخادم"_s);
        return;
    }

    // The names lose their surrounding spaces; the password keeps them as part of itself. A
    // missing field differs from an empty one: without a display name field the user name stands
    // in, and without a confirmation field the password confirms itself, while a field left empty
    // beside a valid password fails the checks below.
    const QString username = usernameInput ? usernameInput->Text().trimmed() : QString();
    const QString displayName = displayNameInput ? displayNameInput->Text().trimmed() : username;
    const QString password = passwordInput ? passwordInput->Text() : QString();
    const QString confirmation = confirmPasswordInput ? confirmPasswordInput->Text() : password;
    if (IsBlank(username) || IsBlank(displayName) || IsBlank(password))
        return Feedback(u"املأ اسم المستخدم والاسم وكلمة المرور"_s);
    // "abc12" has size 5 and is refused, "abc123" passes. The message spells out the 6, so it has
    // to change together with MinPasswordLength.
    if (password.size() < MinPasswordLength)
        return Feedback(u"كلمة المرور يجب أن تكون 6 أحرف على الأقل"_s);
    if (password != confirmation)
        return Feedback(u"كلمتا المرور غير متطابقتين"_s);

    // Raised before the request starts and lowered in both OnRegisterSuccess and OnRegisterError,
    // so clicks in between are ignored. A further way for the request to end would have to lower
    // it as well, or the form stays locked.
    _isRegistering = true;
    _createdSessionResponse.reset();
    SetControlsInteractable(false);
    SetPostRegisterLoginVisible(false);
    Feedback(u"جاري إنشاء الحساب..."_s);
    Engine::Device* device = runtime.GetDevice();
    StartRoutine(client->Register(
        username, displayName, password, UI::PushNotificationManager::CurrentToken(runtime),
        device ? device->PlatformName() : QString(), device ? device->ApplicationVersion() : QString(),
        device ? device->DeviceIdentifier() : QString(),
        [this](Backend::LoginResponseDto response) { OnRegisterSuccess(response); },
        [this](QString message) { OnRegisterError(message); }));
}

void RegisterManager::OnRegisterSuccess(const Backend::LoginResponseDto& response)
{
    _isRegistering = false;
    SetControlsInteractable(true);
    if (!HoldsSession(response))
        return Feedback(u"تم إنشاء الحساب لكن لم تصل بيانات تسجيل الدخول"_s);
    // Stored before ShowFairPlayPanel, which goes straight to LoginAfterSuccessfulRegister when
    // there is no panel and then needs the session. It also holds Register back although the
    // controls are enabled again.
    _createdSessionResponse = response;
    Feedback(u"تم إنشاء الحساب بنجاح"_s);
    SetPostRegisterLoginVisible(false);
    ShowFairPlayPanel();
    UI::PushNotificationManager::ShowGameNotification(GetRuntime(), u"تم إنشاء الحساب"_s, u"تم إنشاء حسابك بنجاح."_s);
}

void RegisterManager::OnRegisterError(const QString& message)
{
    _isRegistering = false;
    _createdSessionResponse.reset();
    SetControlsInteractable(true);
    SetPostRegisterLoginVisible(false);
    Feedback(RegisterErrorMessage(message));
}

// Reached from the terms confirmation, from the post-register login button and directly from
// ShowFairPlayPanel, so it checks for the session itself.
void RegisterManager::LoginAfterSuccessfulRegister()
{
    if (!HoldsSession(_createdSessionResponse))
    {
        Feedback(u"أنشئ الحساب أولاً"_s);
        SetPostRegisterLoginVisible(false);
        return;
    }
    Engine::Runtime& runtime = GetRuntime();
    // The session is filled before the scene is loaded, so the next screen starts with the player
    // signed in.
    TakeSession(runtime, *_createdSessionResponse);
    Feedback(u"تم تسجيل الدخول"_s);
    const QString scene = IsBlank(nextSceneName) ? u"MainMenuScene"_s : nextSceneName;
    runtime.GetLog().Info("[Register] Post-register login complete. Opening {0}.", scene);
    runtime.LoadScene(scene);
}

// A blank scene name makes the exit button do nothing, whereas a blank nextSceneName falls back to
// "MainMenuScene".
void RegisterManager::ReturnToLogin()
{
    if (!IsBlank(loginSceneName))
        GetRuntime().LoadScene(loginSceneName);
}

void RegisterManager::ConfirmFairPlayTermsAndLogin()
{
    if (Engine::Object* panel = _fairPlayPanel.Get())
        panel->SetActive(false);
    LoginAfterSuccessfulRegister();
}

// Without a panel the sign-in goes on at once: the stored session already holds Register back, so
// waiting for a confirmation that nobody can give would leave the new account hanging.
void RegisterManager::ShowFairPlayPanel()
{
    if (!EnsureFairPlayPanel())
        return LoginAfterSuccessfulRegister();
    Engine::Object& panel = *_fairPlayPanel.Get();
    panel.SetActive(true);
    panel.SetAsLastSibling();
}

// Tries the panel of an earlier call, then one of that name in the scene, inactive ones included,
// then one built from the panel file. False means that none could be had, for instance when there
// is neither a canvas nor a screen frame to create one for.
bool RegisterManager::EnsureFairPlayPanel()
{
    if (_fairPlayPanel)
        return true;
    Engine::Runtime& runtime = GetRuntime();
    Engine::Object* panel = runtime.Find(QString::fromLatin1(FairPlayPanelName), Engine::NameRule::Exact, true);
    if (!panel)
    {
        Engine::Object* canvas = UI::FirstCanvas(runtime);
        if (!canvas && UI::Screen::Frame(runtime))
        {
            canvas = &runtime.CreateObject(QString::fromLatin1(RuntimeCanvasName));
            canvas->AddComponent<UI::Canvas>();
        }
        panel = canvas ? UI::MakePanel(runtime, QString::fromLatin1(FairPlayPanelFile), canvas) : nullptr;
        if (panel)
            if (Engine::Object* body = runtime.ActiveScene().Find(u"FairPlayTermsBody", Engine::NameRule::Exact))
                UI::ArabicTextLayout::Set(body->GetComponent<UI::Text>(), FairPlayTermsText);
    }
    if (!panel)
        return false;
    _fairPlayPanel = panel;
    // The confirming button is not looked up by name: it is the first one found in the first child
    // that has any, so a button placed ahead of it in the panel would take over the confirmation.
    for (const auto& child : panel->Children())
        if (UI::Button* button = child->GetComponentInChildren<UI::Button>(true))
        {
            _fairPlayOkButton = button;
            break;
        }
    if (UI::Button* button = _fairPlayOkButton.Get())
    {
        button->onClick.Remove(this, &RegisterManager::ConfirmFairPlayTermsAndLogin);
        button->onClick.Add(this, &RegisterManager::ConfirmFairPlayTermsAndLogin);
    }
    return true;
}

// The exit button is left out, so the player can still go back to the login scene while a request
// runs.
void RegisterManager::SetControlsInteractable(bool interactable)
{
    if (UI::Button* button = registerButton.Get())
    {
        button->SetInteractable(interactable);
        UI::SetBusy(button, !interactable);
    }
    for (UI::InputField* field :
         {usernameInput.Get(), displayNameInput.Get(), passwordInput.Get(), confirmPasswordInput.Get()})
        if (field)
            field->SetInteractable(interactable);
}

void RegisterManager::SetPostRegisterLoginVisible(bool visible)
{
    if (UI::Button* button = postRegisterLoginButton.Get())
        button->GetObject().SetActive(visible);
}

void RegisterManager::Feedback(const QString& message)
{
    UI::ArabicTextLayout::Set(feedbackText.Get(), message);
    GetRuntime().GetLog().Info("[Register] {0}", message);
}

} // namespace Velkaro::Auth
