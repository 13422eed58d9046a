/*
 * Asks for the service code and sets the session's ServiceAccessGranted flag when the code store
 * verifies the answer; nothing here clears the flag.
 */
#include "service/service_access.h"

#include "app/access_codes.h"
#include "app/session.h"

namespace analyzer {

void AskServiceAccessCode(Session& session) {
    const QString answer = session.op.InputSecret(
        QStringLiteral("Ввод пароля"), QStringLiteral("Пароль для входа в режим программирования"));
    if (AccessCodeStore(session.paths.AccessCodesPath).Verify(AccessCode::Service, answer)) {
        session.service.ServiceAccessGranted = true;
    }
}

} // namespace analyzer
