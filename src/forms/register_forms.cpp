#include "forms/register_forms.h"

#include "forms/forms.h"

void registerAllForms()
{
    [[maybe_unused]] Forms &forms = Forms::instance();
}
