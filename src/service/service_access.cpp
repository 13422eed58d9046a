#include "service/service_access.h"

#include "app/access_codes.h"
#include "service/service_context.h"
#include "service/service_state.h"
#include "util/operator.h"
#include "util/secret_text.h"

namespace analyzer {

void AskServiceAccessCode(const ServiceContext& context) {
    QString answer = context.op.InputSecret(
        QStringLiteral("Ввод пароля"), QStringLiteral("Пароль для входа в режим программирования"));
    if (AccessCodeStore(context.accessCodesPath).Verify(AccessCode::Service, answer)) {
        context.state.ServiceAccessGranted = true;
    }
    WipeText(answer); // the code is not to be found in the program's memory afterwards
}

} // namespace analyzer
