#include "service/service_access.h"

#include "app/access_codes.h"
#include "app/session.h"
#include "util/secret_text.h"

namespace analyzer {

void AskServiceAccessCode(Session& session) {
    QString answer = session.op.InputSecret(
        QStringLiteral("Ввод пароля"), QStringLiteral("Пароль для входа в режим программирования"));
    if (AccessCodeStore(session.paths.AccessCodesPath).Verify(AccessCode::Service, answer)) {
        session.service.ServiceAccessGranted = true;
    }
    WipeText(answer); // the code is not to be found in the program's memory afterwards
}

} // namespace analyzer
